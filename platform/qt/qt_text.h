#pragma once
// Texts cross into Qt as UTF-8 when they are valid UTF-8, else as
// Windows-1252 (what older files and the message file may hold).
#include <QString>
#include <string>

namespace platform {

QString FromText(const std::string& text);
std::string ToText(const QString& text);

}  // namespace platform
