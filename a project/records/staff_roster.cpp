// An empty program: without a return statement, main still returns 0.
int main() {}
