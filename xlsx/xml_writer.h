#pragma once
// A forward-only XML writer for the parts of a spreadsheet package. Callers
// chain small items (declaration, open element, attribute, end of start tag,
// close element) and typed values; a value lands where the stream stands:
// after an attribute item it is the attribute's value, after an end of
// start tag it is element text. The writer keeps the names of the open
// elements, so a close needs no name and destroying the writer closes
// whatever is still open. Values are escaped and written as UTF-8.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class XmlItem {
 public:
  enum Kind : std::int32_t { kDeclaration = 0, kOpen = 1, kClose = 2, kAttribute = 3, kEndStartTag = 4 };

  static XmlItem InitDeclaration() { return XmlItem(kDeclaration, {}); }
  // An empty name makes the values written next the element's name.
  static XmlItem InitOpenTag(std::string_view name) { return XmlItem(kOpen, name); }
  static XmlItem InitCloseTag() { return XmlItem(kClose, {}); }
  static XmlItem InitAttribute(std::string_view name) { return XmlItem(kAttribute, name); }
  static XmlItem InitEndStartTag() { return XmlItem(kEndStartTag, {}); }

  std::int32_t kind;
  std::string text;  // element name (open) or attribute name

 private:
  XmlItem(std::int32_t k, std::string_view t) : kind(k), text(t) {}
};

class XmlWriter {
 public:
  enum State : std::int32_t {
    kNoTag = 0,         // no start tag pending
    kInStartTag = 1,    // after the name or after an attribute's value
    kInAttribute = 2,   // inside an attribute's value
    kCollectName = 3,   // the element's name is being collected from values
  };

  // The stream is not owned; it must outlive the writer.
  explicit XmlWriter(std::ostream& out);
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  XmlWriter& Write(const XmlItem& item);
  XmlWriter& WriteText(const char* text) { return WriteString(std::string_view(text ? text : "")); }
  XmlWriter& WriteString(std::string_view text);
  XmlWriter& WriteInt(std::int32_t value);
  XmlWriter& WriteUnsigned(std::uint32_t value);
  XmlWriter& WriteUnsigned64(std::uint64_t value);
  // Shortest text that reads back as the same double.
  XmlWriter& WriteDouble(double value);

  // Shorthands for the common shapes.
  XmlWriter& Open(std::string_view name) { return Write(XmlItem::InitOpenTag(name)); }
  XmlWriter& Close() { return Write(XmlItem::InitCloseTag()); }
  XmlWriter& EndStart() { return Write(XmlItem::InitEndStartTag()); }
  XmlWriter& Attribute(std::string_view name, std::string_view value) {
    Write(XmlItem::InitAttribute(name));
    return WriteString(value);
  }
  XmlWriter& Attribute(std::string_view name, std::int32_t value) {
    Write(XmlItem::InitAttribute(name));
    return WriteInt(value);
  }
  // An element holding only text: <name>text</name>.
  XmlWriter& TextElement(std::string_view name, std::string_view text) {
    return Open(name).EndStart().WriteString(text).Close();
  }

  std::int32_t state() const { return state_; }

 private:
  void EndStartTag(bool selfClosing);
  void CloseElement(std::string_view name);
  void Put(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    started_ = true;
  }
  // Writes a value that needs no escaping (numbers).
  XmlWriter& WriteRaw(std::string_view text);

  std::ostream& out_;
  std::vector<std::string> open_;  // innermost last
  std::int32_t state_ = kNoTag;
  bool started_ = false;  // something was written: a declaration can no longer come
  std::string name_;  // collected while state_ is kCollectName
};
