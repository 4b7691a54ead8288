/*
 * Wraps a standard string of bytes. Null C strings act as empty text, integers become decimal
 * text, and the modifying operators return the object so that calls can be chained.
 */
#include "framework/String.h"

// A null text is taken as empty, the same as "".
String::String(const char* text) : bytes(text != nullptr ? text : "") {}

// Copies exactly length bytes, zero bytes included; the pointer must be valid for that many.
String::String(const char* bytes, std::size_t length) : bytes(bytes, length) {}

String& String::operator=(const char* text) {
    bytes = text != nullptr ? text : "";
    return *this;
}

String& String::operator=(int value) {
    bytes = std::to_string(value);
    return *this;
}

String& String::operator+=(const char* text) {
    if (text != nullptr) {
        bytes += text;
    }
    return *this;
}

String& String::operator+=(const String& text) {
    bytes += text.bytes;
    return *this;
}

String& String::operator+=(int value) {
    bytes += std::to_string(value);
    return *this;
}

String& String::append(const char* bytes, std::size_t length) {
    // The parameter hides the member of the same name, hence this->.
    this->bytes.append(bytes, length);
    return *this;
}

void String::clear() { bytes.clear(); }

std::size_t String::length() const { return bytes.size(); }

const char* String::c_str() const { return bytes.c_str(); }

const char* String::data() const { return bytes.data(); }

bool String::operator==(const String& other) const { return bytes == other.bytes; }

// Null equals an empty String; text holding a zero byte never equals a C string.
bool String::operator==(const char* text) const { return bytes == (text != nullptr ? text : ""); }
