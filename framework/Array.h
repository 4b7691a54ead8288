// The framework's array: elements held by value in one contiguous block.
// Appending may move the elements, which invalidates pointers to them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class Array {
public:
    Array() = default;
    Array(const Array& other) = default;
    Array& operator=(const Array& other) = default;
    virtual ~Array() = default;

    void append(const T& value) { elements.push_back(value); }
    // Takes over the value's contents where T can be moved.
    void append(T&& value) { elements.push_back(std::move(value)); }
    std::size_t size() const { return elements.size(); }

    // Makes room for at least count elements, so that appends up to that
    // size neither move the elements nor invalidate pointers to them.
    void reserve(std::size_t count) { elements.reserve(count); }

    T& operator[](std::size_t index) { return elements[index]; }
    const T& operator[](std::size_t index) const { return elements[index]; }
    T& last() { return elements.back(); }
    const T& last() const { return elements.back(); }

    // Removes every element equal to value; the others keep their order.
    void removeAll(const T& value) { std::erase(elements, value); }

    // Destroys the elements and keeps the storage for the next fill.
    void clear() { elements.clear(); }

private:
    std::vector<T> elements;
};
