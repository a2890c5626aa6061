/*
 * The slot a clothing piece fills; PlayerClothGroup tracks one worn piece per slot.
 */
#pragma once

enum class ClothPart { Hair = 0, Dress = 1, Shoes = 2 };
