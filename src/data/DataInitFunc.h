#pragma once
#include <cstdint>
#include <functional>
#include <span>

// Takes the bytes of one table file.
using DataInitFunc = std::function<void(std::span<const uint8_t> bytes)>;
