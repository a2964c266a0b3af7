#pragma once

#include "engine/core/Ref.h"

/// A JSON null among the engine's containers.
class JsonNull : public engine::Ref {};
