// Reads and prints nothing; the empty main ends with status 0.
int main() {}
