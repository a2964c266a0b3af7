/*
 * Converts between JSON text and the engine's containers, with a cJSON tree as the step between.
 * Reading parses the text and copies the tree node by node into engine objects; writing builds a
 * tree from the objects and prints it. In both directions a function for any value and those for
 * objects and arrays call each other, one level of nesting at a time. The tree is freed when the
 * conversion returns, so nothing in the result may point into it.
 */
#include "App/JsonConverter.h"

#include <cjson/cJSON.h>

#include <memory>

#include "App/JsonNull.h"
#include "App/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"

using namespace engine;

namespace {

using JsonTree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// cJSON refuses to parse deeply nested text, which bounds the recursion here.
Ref* readValue(const cJSON* node);

// The members of a cJSON object are a linked list that starts at child; an empty object has a null
// child and gives an empty dictionary.
Dictionary* readObject(const cJSON* node) {
    auto* dictionary = make<Dictionary>();
    for (const cJSON* member = node->child; member; member = member->next) {
        dictionary->set(member->string, readValue(member));
    }
    return dictionary;
}

Array* readArray(const cJSON* node) {
    auto* array = make<Array>();
    for (const cJSON* element = node->child; element; element = element->next) {
        array->add(readValue(element));
    }
    return array;
}

Ref* readValue(const cJSON* node) {
    if (cJSON_IsObject(node)) return readObject(node);
    if (cJSON_IsArray(node)) return readArray(node);
    if (cJSON_IsString(node)) return make<String>(node->valuestring);
    if (cJSON_IsNumber(node)) return make<JsonNumber>(node->valuedouble);
    if (cJSON_IsBool(node)) return make<Bool>(cJSON_IsTrue(node) != 0);
    // What is left is a JSON null. It gets an object of its own, so that a container never
    // receives a null pointer from here.
    return make<JsonNull>();
}

cJSON* writeValue(const Ref* value);

cJSON* writeObject(const Dictionary& dictionary) {
    cJSON* node = cJSON_CreateObject();
    for (const auto& [key, value] : dictionary) {
        // Adding a member hands it over to the node, so deleting the root later frees the whole
        // tree. A null member is skipped, and its key with it.
        if (cJSON* member = writeValue(value)) cJSON_AddItemToObject(node, key.c_str(), member);
    }
    return node;
}

cJSON* writeArray(const Array& array) {
    cJSON* node = cJSON_CreateArray();
    for (const Ref* value : array) {
        // A skipped element leaves no gap: the later ones move up by one index.
        if (cJSON* element = writeValue(value)) cJSON_AddItemToArray(node, element);
    }
    return node;
}

// The type is found by trying each class in turn. A null pointer fails every cast, so it is logged
// and left out like an unknown type.
cJSON* writeValue(const Ref* value) {
    if (const auto* dictionary = dynamic_cast<const Dictionary*>(value)) return writeObject(*dictionary);
    if (const auto* array = dynamic_cast<const Array*>(value)) return writeArray(*array);
    if (const auto* text = dynamic_cast<const String*>(value)) return cJSON_CreateString(text->text.c_str());
    if (const auto* number = dynamic_cast<const JsonNumber*>(value)) {
        // Written from the double, not from intValue, so fractions and large numbers are kept.
        // cJSON prints NaN and infinity as null.
        return cJSON_CreateNumber(number->doubleValue);
    }
    if (const auto* flag = dynamic_cast<const Bool*>(value)) return cJSON_CreateBool(flag->value);
    if (dynamic_cast<const JsonNull*>(value)) return cJSON_CreateNull();
    log("JsonConverter: met an unrecognised type");
    return nullptr;
}

}  // namespace

JsonConverter* JsonConverter::sharedConverter() {
    return &service<JsonConverter>();
}

Dictionary* JsonConverter::dictionaryFrom(std::string_view text) {
    // The length is passed along because a string_view need not end in a zero. A text that fails
    // to parse gives a null tree, which the check below treats as not an object.
    const JsonTree tree(cJSON_ParseWithLength(text.data(), text.size()), cJSON_Delete);
    return cJSON_IsObject(tree.get()) ? readObject(tree.get()) : make<Dictionary>();
}

std::string JsonConverter::strFrom(const Dictionary* dictionary) {
    const JsonTree tree(dictionary ? writeObject(*dictionary) : cJSON_CreateObject(), cJSON_Delete);
    // cJSON allocates the printed text, so it has to go back through cJSON_free. A failed print
    // gives null, and the result is then empty.
    const std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_Print(tree.get()), cJSON_free);
    return text ? text.get() : "";
}
