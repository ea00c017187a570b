// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.view;

public class Window {
    private final View decor = new View();
    public View getDecorView() { return decor; }
}
