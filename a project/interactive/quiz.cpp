// Does nothing and reports success: reaching main's closing brace returns 0.
int main() {}
