// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles off the device. Nothing here runs.
package android.view;
public class Window {
    public View getDecorView() { return new View(); }
}
