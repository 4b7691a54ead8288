// The framework's string: code page 932 bytes, as the card database and the
// program's literals hold them. Lengths are in bytes, not characters.
#pragma once

#include <cstddef>
#include <string>

class String {
public:
    String() = default;
    String(const char* text);
    String(const char* bytes, std::size_t length);
    String(const String& other) = default;
    String& operator=(const String& other) = default;
    // Moves hand the bytes over without copying them.
    String(String&& other) noexcept = default;
    String& operator=(String&& other) noexcept = default;
    virtual ~String() = default;

    String& operator=(const char* text);
    String& operator=(int value);  // decimal text

    String& operator+=(const char* text);
    String& operator+=(const String& text);
    String& operator+=(int value);  // decimal text
    String& append(const char* bytes, std::size_t length);

    void clear();
    std::size_t length() const;
    const char* c_str() const;
    const char* data() const;

    bool operator==(const String& other) const;
    bool operator==(const char* text) const;

private:
    std::string bytes;
};
