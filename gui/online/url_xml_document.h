#pragma once
// An XML document read from a web page fetched whole into memory: the
// news feed and the procedure index.
#include <tinyxml.h>

#include <string>

#include "dataio/sources/url_page.h"

class TiXmlURLDocument : public TiXmlDocument {
 public:
  // URLPage::Open: 1 when the page came; unless quiet, a failure is shown.
  int Fetch(const std::string& url, int quiet) { return page_.Open(url, quiet); }
  // Reads the page in pieces of at most 31999 bytes, at most `most` bytes
  // in all (-1: the whole page), and parses them (a document nested too
  // deep is not parsed); 1 when it parsed without error.
  int LoadFromPage(long most = -1);
  URLPage& Page() { return page_; }

 private:
  URLPage page_;
};

// The service's base address (a trailing slash dropped) followed by path.
std::string ServiceAddress(std::string base, const std::string& path);
// The text of the child element of that name, empty without one.
std::string ChildText(const TiXmlElement& parent, const char* name);
