#pragma once

#include <memory>
#include <string>
#include <vector>

struct cJSON;

/// Reads the backend's answers for tests, independently of the game's own JSON code.
class JsonView {
public:
    /// A text that is not JSON gives a value that does not exist.
    explicit JsonView(const std::string& text = {});

    JsonView operator[](const std::string& key) const;
    /// The elements of an array.
    std::vector<JsonView> items() const;

    bool exists() const { return value != nullptr; }
    /// These throw when the value is missing or of another type.
    int number() const;
    std::string text() const;

    std::string print() const;

private:
    JsonView(const JsonView& parent, const cJSON* child) : root(parent.root), value(child) {}

    std::shared_ptr<cJSON> root;
    const cJSON* value;
};
