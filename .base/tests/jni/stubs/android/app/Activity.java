// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles off the device. Nothing here runs.
package android.app;
import android.content.Context;
import android.os.Bundle;
import android.view.Window;
public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
    public Window getWindow() { return new Window(); }
    public final void runOnUiThread(Runnable action) { action.run(); }
}
