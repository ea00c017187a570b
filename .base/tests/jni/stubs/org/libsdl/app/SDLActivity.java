// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles off the device. Nothing here runs.
package org.libsdl.app;
import android.app.Activity;
public class SDLActivity extends Activity {
    protected String[] getLibraries() { return new String[0]; }
}
