// Ends as soon as it starts, ignoring arguments and returning 0.
int main() {}
