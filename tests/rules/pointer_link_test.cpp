// The item code reads the pointer position that the view samples. Weak
// stand-ins let the rules tests link while the view is not in the library;
// the view's own definitions take their place once it is.
__attribute__((weak)) float mouse_x = 0;
__attribute__((weak)) float mouse_y = 0;
