// A stand-in of SDL's activity of this name with only what the game's activity uses, so
// the activity compiles and runs off the device (tests/jni/activity_test.cpp). SDL's own
// comes from the SDL release the native library is built from.
package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;
import android.view.View;

public class SDLActivity extends Activity {
    protected static View mLayout;

    protected String[] getLibraries() { return new String[0]; }
    @Override protected void onCreate(Bundle savedInstanceState) { mLayout = new View(); }
    @Override protected void onPause() {}
    @Override protected void onResume() {}
    @Override protected void onDestroy() { mLayout = null; }
    @Override public void onWindowFocusChanged(boolean hasFocus) {}
    public static View getContentView() { return mLayout; }
}
