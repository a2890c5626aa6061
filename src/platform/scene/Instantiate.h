#pragma once

namespace rw {

class GameObject;
class Prefab;
class Transform;

// A deep copy of `original` and everything below it, named "<name>(Clone)". Registered
// fields are copied; references to objects inside the copied hierarchy point at their
// copies, references outside it stay as they are. Without a parent the copy is a root
// at the original's world placement; with one it keeps the original's local placement
// under `parent`, or its world placement when `worldPositionStays`.
// Components of unregistered types are left out (one error line each).
// A null original logs an error and returns null.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

// A new copy of the prefab under `parent` (a root of the active scene when null).
// A prefab whose file could not be read gives an empty object of its name.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace rw
