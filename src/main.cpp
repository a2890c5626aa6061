// Placeholder entry until the application module lands.
int main() { return 0; }
