#pragma once

#include <string_view>

namespace engine {

class Node;

/// Builds the tree of nodes that a layout file describes. A file that is missing or corrupt is reported to
/// files() and gives null.
///
/// The file is one JSON object, the root node. Any node may have "name", "position" [x, y], "visible" and
/// "children". Its "type" says what else it needs, and [what it may have]:
///
///     "node"    "size" [width, height]
///     "image"   "picture"
///     "button"  "picture", ["text" with "font" and "fontSize"]
///     "text"    "size", "font", "fontSize", ["text", "placeholder", "color" [r, g, b], "align": "left"]
///     "field"   "size", "font", "fontSize", ["text", "placeholder", "color", "masked"]
///
/// Tab leads through the fields in the order of the file, and from the last to the first.
Node* loadLayout(std::string_view file);

}  // namespace engine
