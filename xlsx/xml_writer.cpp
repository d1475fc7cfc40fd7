/*
 * Streams markup straight to the output and holds back only what a later item may change. state_
 * tells whether a start tag is still unfinished, and open_ holds the names that end tags will
 * need. Because a tag's end waits for the item that settles it, an element without content closes
 * as "/>".
 */
#include "xlsx/xml_writer.h"

#include <charconv>
#include <locale>

#include "xlsx/xml_text.h"

XmlWriter::XmlWriter(std::ostream& out) : out_(out) { out_.imbue(std::locale::classic()); }

XmlWriter::~XmlWriter() {
  // A collected name is not in open_ yet, so with no other element open the loop below would miss
  // it.
  if (state_ == kCollectName) {
    Put("/>");
    state_ = kNoTag;
  }
  while (!open_.empty()) {
    const std::string innermost = open_.back();
    CloseElement(innermost);
  }
}

// Leaves state_ alone; the callers set the next state right after.
void XmlWriter::EndStartTag(bool selfClosing) {
  if (state_ == kCollectName) open_.push_back(name_);
  if (state_ == kInAttribute) Put("\"");
  if (state_ != kNoTag) Put(selfClosing ? "/>" : ">");
}

// An empty name closes the innermost element; any other closes outward up to the element so named.
void XmlWriter::CloseElement(std::string_view name) {
  bool closed = false;
  while (!open_.empty() && !closed) {
    if (state_ != kNoTag) {
      EndStartTag(true);
      state_ = kNoTag;
    } else {
      Put("</");
      Put(open_.back());
      Put(">");
    }
    closed = name.empty() || open_.back() == name;
    open_.pop_back();
  }
}

XmlWriter& XmlWriter::Write(const XmlItem& item) {
  switch (item.kind) {
    case XmlItem::kDeclaration:
      if (!started_) Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
      break;
    case XmlItem::kOpen:
      EndStartTag(false);
      Put("<");
      if (!item.text.empty()) {
        Put(item.text);
        open_.push_back(item.text);
        state_ = kInStartTag;
      } else {
        name_.clear();
        state_ = kCollectName;
      }
      break;
    case XmlItem::kClose:
      CloseElement({});
      break;
    case XmlItem::kAttribute:
      // The quote stays open until now, so several value calls can build one value.
      if (state_ == kInAttribute) Put("\"");
      if (state_ == kCollectName) open_.push_back(name_);
      if (state_ != kNoTag) {
        Put(" ");
        Put(item.text);
        Put("=\"");
        state_ = kInAttribute;
      }
      break;
    case XmlItem::kEndStartTag:
      EndStartTag(false);
      state_ = kNoTag;
      break;
    default:
      break;
  }
  return *this;
}

XmlWriter& XmlWriter::WriteRaw(std::string_view text) {
  Put(text);
  // The name has gone out already; this copy is for the end tag.
  if (state_ == kCollectName) name_.append(text);
  return *this;
}

XmlWriter& XmlWriter::WriteString(std::string_view text) {
  // An element name being collected is markup, not a value.
  if (state_ == kCollectName || IsPlainXmlText(text)) return WriteRaw(text);
  Put(EscapeXmlText(text));
  return *this;
}

namespace {

template <class T>
std::string_view Digits(char (&buffer)[32], T value) {
  // 32 characters suffice: a 64-bit integer takes at most 20 and a double 24, so the error code is
  // not looked at.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

}  // namespace

XmlWriter& XmlWriter::WriteInt(std::int32_t value) {
  char buffer[32];
  return WriteRaw(Digits(buffer, value));
}

XmlWriter& XmlWriter::WriteUnsigned(std::uint32_t value) {
  char buffer[32];
  return WriteRaw(Digits(buffer, value));
}

XmlWriter& XmlWriter::WriteUnsigned64(std::uint64_t value) {
  char buffer[32];
  return WriteRaw(Digits(buffer, value));
}

XmlWriter& XmlWriter::WriteDouble(double value) {
  char buffer[32];
  return WriteRaw(Digits(buffer, value));
}
