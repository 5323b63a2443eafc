// Exits at once with status 0, which C++ supplies for main alone.
int main() {}
