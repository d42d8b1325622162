#pragma once
// What the text renderer keeps per line of text under a few numbers (size, colour, ...): found
// by the numbers, then by the line itself, so a label drawn every frame builds no key string.
#include <cstddef>
#include <map>
#include <string>

namespace Engine {

template <class Numbers, class Value>
class TextCache {
public:
    Value* Find(const Numbers& numbers, const std::string& text) {
        auto outer = _entries.find(numbers);
        if (outer == _entries.end()) return nullptr;
        auto inner = outer->second.find(text);
        return inner == outer->second.end() ? nullptr : &inner->second;
    }
    Value& Put(const Numbers& numbers, const std::string& text, Value value) {
        auto [it, added] = _entries[numbers].insert_or_assign(text, std::move(value));
        _count += added;
        return it->second;
    }
    size_t size() const { return _count; }
    void clear() {
        _entries.clear();
        _count = 0;
    }

private:
    std::map<Numbers, std::map<std::string, Value>> _entries;
    size_t _count = 0;
};

}  // namespace Engine
