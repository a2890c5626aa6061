/*
 * Tells a scheduled task that repeats from one that runs once.
 */
#pragma once

enum class TaskType { Loop = -1, Once = 0 };
