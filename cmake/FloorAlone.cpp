// Linked with every object of one floor and only the floors below it: the link fails when the
// floor calls into a floor above (see cmake/Floors.cmake). It never runs.
int main() {
  return 0;
}
