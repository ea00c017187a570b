// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.Window;
import java.util.ArrayList;
import java.util.List;

public class Activity extends Context {
    private final Window window = new Window();
    /** What the platform was asked to do, in order, for the test to read. */
    public final List<String> asked = new ArrayList<>();

    protected void onCreate(Bundle savedInstanceState) {}
    protected void onPause() {}
    protected void onResume() {}
    protected void onDestroy() {}
    public void onWindowFocusChanged(boolean hasFocus) {}
    public Window getWindow() { return window; }
    public final void runOnUiThread(Runnable action) { action.run(); }
    public boolean moveTaskToBack(boolean nonRoot) {
        asked.add("moveTaskToBack " + nonRoot);
        return true;
    }
}
