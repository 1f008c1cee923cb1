package com.game.common;

import java.util.ArrayList;
import java.util.List;

/**
 * A publisher's activity as the documented integration has it: a subclass of GameActivity whose
 * createHostSdk() returns the publisher's SDK. This one records every call in the form the game
 * prints host calls in ("method arg|arg").
 */
public class PublisherActivity extends GameActivity {
    static final List<String> calls = new ArrayList<>();
    static volatile int ggtype = 1;

    static synchronized void record(String method, Object... args) {
        StringBuilder sb = new StringBuilder(method);
        for (int i = 0; i < args.length; ++i) sb.append(i == 0 ? " " : "|").append(args[i]);
        calls.add(sb.toString());
    }

    static synchronized List<String> calls() { return new ArrayList<>(calls); }
    static synchronized void clear() { calls.clear(); }

    @Override
    protected HostSdk createHostSdk() {
        return new HostSdk() {
            @Override public void showBanner() { record("showBanner"); }
            @Override public void hideBanner() { record("hideBanner"); }
            @Override public void showInsert() { record("showInsert"); }
            @Override public void showInsertIdIndex(int index) { record("showInsertIdIndex", index); }
            @Override public void showInsertId(String id) { record("showInsertId", id); }
            @Override public void showInsertSzie(int size) { record("showInsertSzie", size); }
            @Override public void FullScreenVideo() { record("FullScreenVideo"); }
            @Override public void showVideo() { record("showVideo"); }
            @Override public void showNative(int x, int y, int size) { record("showNative", x, y, size); }
            @Override public void hideNative() { record("hideNative"); }
            @Override public void showNativeImage_self() { record("showNativeImage_self"); }
            @Override public void showNativeImage_selfId(String posid, String adRect, String buttonRect, int index) {
                record("showNativeImage_selfId", posid, adRect, buttonRect, index);
            }
            @Override public void nativeImageBtnClicked_self() { record("nativeImageBtnClicked_self"); }
            @Override public void onEvent(String event) { record("onEvent", event); }
            @Override public void enterLumoGameCenter() { record("enterLumoGameCenter"); }
            @Override public void yszc() { record("yszc"); }
            @Override public void more() { record("more"); }
            @Override public void slts(int age, String content) { record("slts", age, content); }
            @Override public void exitGame() { record("exitGame"); }
            @Override public void androidToast(String text) { record("androidToast", text); }
            @Override public int getGGtype() { record("getGGtype"); return ggtype; }
            @Override public int getLanguageType() { record("getLanguageType"); return 2; }
        };
    }
}
