/* The smallest program that carries the version block: the ELF and version targets' seed. */
int main(void) { return 0; }
