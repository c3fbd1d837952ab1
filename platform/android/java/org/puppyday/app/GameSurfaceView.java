package org.puppyday.app;

import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/**
 * The game's surface: an OpenGL ES 2.0 context with the attributes the game asks for (or the
 * closest the device has, {@link GameConfigChooser}), drawn continuously at the display's pace
 * by {@link GameRenderer}. Touches are reported per pointer with its id; the native side queues
 * them for the next frame (the game follows one finger).
 */
final class GameSurfaceView extends GLSurfaceView {
    GameSurfaceView(PuppyDayActivity activity) {
        super(activity);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(new GameConfigChooser(GameNatives.contextAttributes()));
        // Keeps textures across a pause where the device can; where it cannot, the next
        // surface brings a new context and the game uploads everything again.
        setPreserveEGLContextOnPause(true);
        setRenderer(new GameRenderer(activity));
        setFocusableInTouchMode(true);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                send(GameNatives.TOUCH_DOWN, event, event.getActionIndex());
                break;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < event.getPointerCount(); i++) {
                    send(GameNatives.TOUCH_MOVE, event, i);
                }
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                send(GameNatives.TOUCH_UP, event, event.getActionIndex());
                break;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < event.getPointerCount(); i++) {
                    send(GameNatives.TOUCH_CANCEL, event, i);
                }
                break;
            default:
                return false;
        }
        return true;
    }

    private static void send(int action, MotionEvent event, int index) {
        GameNatives.touch(action, event.getPointerId(index), event.getX(index), event.getY(index));
    }
}
