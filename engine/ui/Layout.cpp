/*
 * Builds a tree of widgets from a JSON file. loadLayout() reads and parses the file, then
 * LayoutReader walks the objects recursively, making each node before its children. Errors do not
 * unwind the recursion: a failed check clears `sound` and yields a default value, and read() gives
 * up the result at the end. Since `sound` and `fields` are not reset, a reader serves one layout.
 */
#include "engine/ui/Layout.h"

#include <cjson/cJSON.h>

#include <array>
#include <cmath>
#include <memory>

#include "engine/platform/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"

namespace engine {
namespace {

/// No length or font size beyond this can be meant.
constexpr double kLargestNumber = 10000;

/// Turns JSON into nodes. A value that is missing or of the wrong type spoils the whole layout.
class LayoutReader {
public:
    // Null, as cJSON gives for text it cannot parse, needs no case of its own: lookups in it find
    // nothing, so the missing "type" spoils the layout.
    Node* read(const cJSON* root) {
        Node* node = readNode(root);
        if (!sound) return nullptr;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The remainder closes the ring: three fields lead 0, 1, 2, 0, and a single field
            // leads to itself.
            fields[i]->setNextField(fields[(i + 1) % fields.size()]);
        }
        return node;
    }

private:
    static const cJSON* find(const cJSON* object, const char* key) {
        return cJSON_GetObjectItemCaseSensitive(object, key);
    }

    // Returns this check alone, so the caller can pick a fallback, while `sound` stays false after
    // the first failure.
    bool expect(bool condition) {
        sound = sound && condition;
        return condition;
    }

    std::string text(const cJSON* object, const char* key) {
        const cJSON* value = find(object, key);
        return expect(cJSON_IsString(value)) ? value->valuestring : "";
    }

    // Only an absent key gives the empty string; one that holds something other than a string
    // still spoils the layout.
    std::string optionalText(const cJSON* object, const char* key) {
        return find(object, key) ? text(object, key) : "";
    }

    float number(const cJSON* value) {
        // The type is tested first because the value may be null. The bound also turns away
        // infinity, which an overlong exponent can produce.
        const bool usable = cJSON_IsNumber(value) && std::abs(value->valuedouble) <= kLargestNumber;
        return expect(usable) ? static_cast<float>(value->valuedouble) : 0;
    }

    template <std::size_t Count>
    std::array<float, Count> numbers(const cJSON* object, const char* key) {
        std::array<float, Count> values{};
        for (std::size_t i = 0; i < Count; ++i) {
            // A missing or short array gives null here, which number() rejects; surplus elements
            // are ignored.
            values[i] = number(cJSON_GetArrayItem(find(object, key), static_cast<int>(i)));
        }
        return values;
    }

    Size size(const cJSON* object) {
        const auto [width, height] = numbers<2>(object, "size");
        return {width, height};
    }

    float fontSize(const cJSON* object) {
        const float value = number(find(object, "fontSize"));
        // A missing size arrives as 0 and fails here too. The fallback of 1 means that widgets are
        // not built with a size below that, even in a spoiled layout.
        return expect(value >= 1) ? value : 1;
    }

    Node* readNode(const cJSON* object) {
        Node* node = makeNode(object);
        node->setName(optionalText(object, "name"));
        node->setVisible(!cJSON_IsFalse(find(object, "visible")));
        if (find(object, "position")) {
            const auto [x, y] = numbers<2>(object, "position");
            node->setPosition({x, y});
        }
        const cJSON* children = find(object, "children");
        if (children && expect(cJSON_IsArray(children))) {
            // cJSON keeps array elements as a linked list. The walk stops at the first fault, as
            // the tree will be dropped anyway.
            for (const cJSON* child = children->child; child && sound; child = child->next) {
                node->addChild(readNode(child));
            }
        }
        return node;
    }

    Node* makeNode(const cJSON* object) {
        const std::string type = text(object, "type");
        if (type == "image") return ImageView::create(text(object, "picture"));
        if (type == "button") return makeButton(object);
        if (type == "text") return makeText(object);
        if (type == "field") return makeField(object);
        // An unknown type spoils the layout but still becomes a plain node, so readNode() has an
        // object to work on.
        expect(type == "node");
        Node* node = make<Node>();
        node->setSize(size(object));
        return node;
    }

    Button* makeButton(const cJSON* object) {
        Button* button = Button::create(text(object, "picture"));
        // "font" and "fontSize" are required only if there is a title.
        if (find(object, "text"))
            button->setTitle(text(object, "text"), text(object, "font"), fontSize(object));
        return button;
    }

    Text* makeText(const cJSON* object) {
        const TextAlign align = optionalText(object, "align") == "left" ? TextAlign::Left : TextAlign::Centre;
        return fill(make<Text>(size(object), text(object, "font"), fontSize(object), align), object);
    }

    Text* makeField(const cJSON* object) {
        TextField* field = make<TextField>(size(object), text(object, "font"), fontSize(object));
        field->setMasked(cJSON_IsTrue(find(object, "masked")));
        // Nodes are made in file order, parents before children, and this list hands that order to
        // the Tab ring.
        fields.push_back(field);
        return fill(field, object);
    }

    Text* fill(Text* widget, const cJSON* object) {
        if (find(object, "color")) {
            const auto [r, g, b] = numbers<3>(object, "color");
            const auto channel = [](float value) {
                // The fraction is cut off, so 127.9 gives 127. The step through int keeps the
                // conversion defined for numbers outside a byte.
                return static_cast<std::uint8_t>(static_cast<int>(value));
            };
            widget->setTextColor({channel(r), channel(g), channel(b)});
        }
        widget->setPlaceholder(optionalText(object, "placeholder"));
        widget->setText(optionalText(object, "text"));
        return widget;
    }

    std::vector<TextField*> fields;
    bool sound = true;
};

}  // namespace

Node* loadLayout(std::string_view file) {
    const std::optional<std::string> bytes = files().read(file);
    if (!bytes) return nullptr;
    // Frees the parsed tree on every way out, after the reader has finished with it.
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> json(cJSON_Parse(bytes->c_str()), cJSON_Delete);
    Node* root = LayoutReader().read(json.get());
    // Covers both text that is not JSON and JSON that failed a check.
    if (!root) files().reportUnusable(file);
    return root;
}

}  // namespace engine
