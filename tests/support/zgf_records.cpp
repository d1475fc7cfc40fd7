// zgf_records FILE: prints a graph file's records one a line, after a
// first line "GRAPH width height", so that program-file tests can compare
// the graphs a program wrote with expected text. Exit status 1 (message
// on standard error) when the file does not decode to its last byte.
#include <cstdio>
#include <exception>

#include "tests/support/graph_stream_decoder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zgf_records FILE\n");
    return 2;
  }
  try {
    const testsupport::DecodedGraph graph = testsupport::DecodeGraphFile(argv[1]);
    std::printf("GRAPH %d %d\n", graph.width, graph.height);
    for (const testsupport::GraphRecord& r : graph.records) std::printf("%s\n", r.Text().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
