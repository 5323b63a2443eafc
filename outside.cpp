// Only starts and stops; falling off main's end means exit status 0.
int main() {}
