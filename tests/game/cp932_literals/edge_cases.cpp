// Literals in every shape that the code page 932 copies must treat as the
// compiler's own option does (compiled both ways by compare_with_compiler.py).
#include <cstdint>

namespace {
// A "literal" in a comment: あ, and 'い' in /* a block 'う' */
const char* kPlain = "デバッグ情報";
const char* kHexBeforeText = "\x41あA";     // the escape must not run into the next byte
const char* kTrailByteBackslash = "表示";   // 0x95 0x5C: a trail byte that reads as '\'
const char* kExtensions = "①～＼ⅰ纊";       // NEC row 13, Microsoft's tilde, IBM extensions
const char* kHalfWidth = "ｱｲｳ";             // one byte each
const char8_t* kUtf8 = u8"ぽむりん";        // stays UTF-8
const char32_t* kWide = U"カード";          // stays UTF-32
const wchar_t* kWideChar = L"カード";       // the wide execution set, not the narrow one
const char* kRaw = R"(no escapes "here")";  // ASCII raw literals pass
const char kCharacter = 'A';
const std::uint32_t kMillion = 1'000'000;  // digit separators are no character literals
const std::uint32_t kHex = 0xFF'FF;
const char* kAfterNumber = "数";
const char* kEscapes = "\"引用\" \\ \n";
const char* kConcatenated =
    "上"
    "下";
}  // namespace

const void* edgeCases[] = {kPlain,    kHexBeforeText, kTrailByteBackslash, kExtensions, kHalfWidth,
                           kUtf8,     kWide,          kWideChar,           kRaw,        &kCharacter,
                           &kMillion, &kHex,          kAfterNumber,        kEscapes,    kConcatenated};
