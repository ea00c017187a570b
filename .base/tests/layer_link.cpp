// Linked whole against one game layer and the layers below it: it builds only while no
// part of the layer calls into a layer above.
int main() {
    return 0;
}
