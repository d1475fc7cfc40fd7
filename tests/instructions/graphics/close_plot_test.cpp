// A graph drawn after CLOSE PLOT is added to the graphs the PLOT file
// holds, within a program and in the next program of the same run: a
// closed unit's file is never started anew by a later graph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/graph_stream_decoder.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::DecodedGraph;
using testsupport::DecodeGraphFile;
using testsupport::ProgramFolder;

// Graphs one after another in a PLOT file: the first header, then a
// record -1 for each further one.
int PlotFileGraphCount(const DecodedGraph& g) {
  int count = g.records.empty() ? 0 : 1;
  for (const auto& r : g.records) count += r.opcode == -1 ? 1 : 0;
  return count;
}

TEST(ClosePlot, AGraphAfterClosePlotIsAddedToTheFileWithinAndAcrossPrograms) {
  ProgramFolder folder;
  folder.Write("one.zpf",
               "SET x 1 5 = t\nOPEN PLOT g.zgf\nGRAPH 1\n# x\nGRAPH 1\n# x\nCLOSE PLOT\n"
               "GRAPH 1\n# x\nDISPLAY \"one done\"\n");
  folder.Write("two.zpf", "SET y 1 5 = -t\nCLOSE PLOT\nGRAPH 1\n# y\nDISPLAY \"two done\"\n");
  const std::string command = "cd '" + folder.path() + "' && XDG_CONFIG_HOME='" + folder.path() +
                              "/config' '" + testsupport::BuildDir() + "/zoltv9_pro' -RUN one.zpf two.zpf";
  ASSERT_EQ(std::system(command.c_str()), 0) << folder.Read("one.out") << folder.Read("two.out");
  EXPECT_NE(folder.Read("two.out").find("two done"), std::string::npos);
  // Two graphs before CLOSE, one after it, one in the second program.
  EXPECT_EQ(PlotFileGraphCount(DecodeGraphFile(folder.path() + "/g.zgf")), 4);

  // A new OPEN starts the file anew.
  folder.Write("three.zpf", "SET x 1 5 = t\nOPEN PLOT g.zgf\nGRAPH 1\n# x\n");
  ASSERT_EQ(folder.Run(folder.Read("three.zpf"), "three.zpf").status, 0);
  EXPECT_EQ(PlotFileGraphCount(DecodeGraphFile(folder.path() + "/g.zgf")), 1);
}

}  // namespace
