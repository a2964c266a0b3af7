#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class String : public Ref {
public:
    explicit String(std::string text) : text(std::move(text)) {}

    /// As parseInt() of the text.
    int intValue() const;

    std::string text;
};

class Bool : public Ref {
public:
    explicit Bool(bool value) : value(value) {}

    const bool value;
};

class Array : public Ref {
public:
    /// A null object is not added.
    void add(Ref* object);

    /// Null when the index is out of range or the element is not a T.
    template <class T = Ref>
    T* get(std::size_t index) const {
        return index < elements.size() ? dynamic_cast<T*>(elements[index].get()) : nullptr;
    }

    std::size_t size() const { return elements.size(); }
    bool empty() const { return elements.empty(); }
    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

private:
    std::vector<RefPtr<Ref>> elements;
};

/// Keeps its entries in the order in which their keys were first set.
class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, RefPtr<Ref>>;

    /// A null object is not stored.
    void set(std::string_view key, Ref* object);
    void setText(std::string_view key, std::string text);

    /// Null when the key is absent or its value is not a T.
    template <class T = Ref>
    T* get(std::string_view key) const {
        return dynamic_cast<T*>(find(key));
    }
    /// Empty when the key is absent or its value is not a String.
    std::string text(std::string_view key) const;

    /// A new dictionary that shares the values of this one.
    Dictionary* copy() const;

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    Ref* find(std::string_view key) const;

    std::vector<Entry> entries;
};

}  // namespace engine
