// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles off the device. Nothing here runs.
package android.view;
public class DisplayCutout {
    public int getSafeInsetTop() { return 0; }
    public int getSafeInsetBottom() { return 0; }
}
