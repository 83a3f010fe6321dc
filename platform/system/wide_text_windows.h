/*
 * Both directions ask Windows for the converted size first, then fill a string of exactly that
 * size.
 */
#pragma once

// UTF-8 to UTF-16 and back, for the Windows backends' wide calls.
#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

// Empty text returns early because the Windows call fails on a zero length. With an explicit
// length no terminator is counted, so "é", two bytes, gives a string of size 1.
inline std::wstring wideText(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  return text;
}

// The length is in UTF-16 units, not characters.
inline std::string utf8Text(const wchar_t* text, int length) {
  if (length == 0) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

inline std::string utf8Text(const std::wstring& text) { return utf8Text(text.data(), static_cast<int>(text.size())); }

}  // namespace platform
