// Find in Files' search from the command line, for the peer benchmark:
// the files of a folder tree with the chosen types, each searched line by
// line as the result window's search does (without its progress box);
// prints the matching lines as the window lists them.
//   find_in_files_run FOLDER TEXT [-regex] [-case] [-types=zpf,src,prg,txt]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/online/examples_search.h"
#include "gui/text/text_search.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER TEXT [-regex] [-case] [-types=zpf,src,prg,txt]\n", argv[0]);
    return 2;
  }
  FindInFilesSettings settings;
  settings.folder = argv[1];
  settings.text = argv[2];
  settings.subfolders = 1;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "-regex") == 0) settings.regularExpressions = 1;
    else if (std::strcmp(argv[i], "-case") == 0) settings.caseSensitive = 1;
    else if (std::strncmp(argv[i], "-types=", 7) == 0) {
      const std::string types = argv[i] + 7;
      settings.zpf = types.find("zpf") != std::string::npos;
      settings.src = types.find("src") != std::string::npos;
      settings.prg = types.find("prg") != std::string::npos;
      settings.txt = types.find("txt") != std::string::npos;
    }
  }
  ExamplesListGenerator files(settings);
  files.Scan(settings.folder, true);
  const TextSearch search(settings.text, FindInFilesSearchFlags(settings.caseSensitive, settings.regularExpressions));
  if (!search.Valid()) {
    std::fprintf(stderr, "%s\n", search.Error().c_str());
    return 2;
  }
  SearchResults results;
  for (int i = 0; i < files.Count(); ++i) SearchFile(files.GetName(i), search, results);
  for (const SearchRecord& r : results.records) {
    const SearchPlace& place = results.places[static_cast<std::size_t>(r.place)];
    std::printf("%s/%s:%d:%s\n", place.folder.c_str(), place.file.c_str(), r.line, r.context);
  }
  return results.records.empty() ? 1 : 0;
}
