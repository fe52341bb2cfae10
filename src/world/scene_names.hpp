#pragma once
// Checks of names that scene data uses in place of references (a door's key, a lock's key,
// an electric box's kit): the named object must exist among the loaded scenes' objects,
// active or not (a spawner's templates are such objects). A missing one is broken content.
#include <string>

#include "platform/core/engine.hpp"

// Throws wm::ContentError naming the scene file, the object's path, the field and the name
// when `name` is set and no loaded object carries it.
void RequireObjectNamed(const wm::Component& who, const char* field, const std::string& name);
