/*
 * Gives the senders and receivers of facade notifications one shared set of strings, so that both
 * sides name a message by the same constant. The values are compile-time text with no state behind
 * them, and the table at the end repeats them for code that has to walk through all of them. The
 * constants are plain character pointers, so == between two of them compares addresses; matching a
 * received name needs a comparison of the text, for instance through std::string.
 */
#pragma once
#include <array>

namespace Quendra {

// Names of the facade notifications between the models and the window mediators. The values are
// the wire names and must not change, odd spellings included.
struct NotiName {
    static constexpr const char* LOADING_PROGRESS_UPDATE = "loading.progress.update";
    static constexpr const char* LOADING_COMPLETED = "loading.completed";
    // The click streams of QuendraAPIExtension send this one, with the asset path of the sound as
    // a std::string body.
    static constexpr const char* PLAY_SOUND = "play.sound";
    static constexpr const char* STOP_SOUND = "stop.sound";
    static constexpr const char* PLAY_HOME_BG_MUSIC = "play.home.bg.music";
    static constexpr const char* PLAY_GAME_BG_MUSIC = "play.game.bg.music";
    static constexpr const char* FADE_OUT_GAME_BG_MUSIC = "fade.out.game.bg.music";
    static constexpr const char* FADE_IN_GAME_BG_MUSIC = "fade.in.game.bg.music";
    static constexpr const char* PAUSE_BG_MUSIC = "pause.bg.music";
    static constexpr const char* CLOSE_SHOP_VIEW = "close.shop.view";
    static constexpr const char* UPDATE_SCROLL_STATE = "update.scroll.state";
    static constexpr const char* RELAYOUT_MATRIX = "relayout.matrix";
    // This value ends with the whole text of RELAYOUT_MATRIX, so the two stay apart only when
    // names are compared in full, not by a search for a part.
    static constexpr const char* GUIDE_RELAYOUT_MATRIX = "guide.relayout.matrix";
    static constexpr const char* ADD_NEW_ROW = "add.new.row";
    static constexpr const char* UPDATE_ITEM_INFO = "update.item.info";
    static constexpr const char* INIT_NEW_GAME = "init.new.game";
    static constexpr const char* UPDATE_SCORE_TEXT = "update.score.text";
    // The value is written with underscores where the other names use dots, so it can't be derived
    // from the constant by swapping characters.
    static constexpr const char* PLAY_SCORE_ANIM = "play_score_anim";
    static constexpr const char* ENABLE_GAME_ZONE_SCROLL = "enable.game.zone.scroll";
    static constexpr const char* INIT_ROWS = "init.rows";
    static constexpr const char* UPDATE_DAILY_BONUS_DOUBLE = "update.daily.bonus.double";
    static constexpr const char* UPDATE_DIAGONAL_STAGE_STATE = "update.diagonal.stage.state";
    static constexpr const char* PAUSE_RV_ITEM_REWARD = "pause.rv.item.reward";
    // "receove" is part of the wire name; the constant has the usual spelling, the text doesn't.
    static constexpr const char* JUST_RECEIVE_BY_CHAP_REWARD = "just.receove.by.chap.reward";
    static constexpr const char* PLAY_ADD_BTN_ANIM = "play.add.btn.anim";
    // The constant joins GAMEZONE, while the text splits it as "game.zone", just as
    // ENABLE_GAME_ZONE_SCROLL does.
    static constexpr const char* SCROLL_GAMEZONE_BOTTOM = "scroll.game.zone.bottom";
    // "vivisble" is the text that is sent and matched; use the constant rather than typing the
    // name by hand.
    static constexpr const char* SET_GAME_BOTTOM_VISIBLE = "set.game.bottom.vivisble";
    static constexpr const char* CLOSE_GAME_GUIDE = "close.game.guide";
    static constexpr const char* STOP_GUIDE_ANIM = "stop.guide.anim";
    static constexpr const char* SET_GRIDS = "set.grids";
    // The text stops at "reset.score", without the "text" that the constant's name ends in.
    static constexpr const char* RESET_SCORE_TEXT = "reset.score";
    // Restart and continue come as separate pairs for challenge, chris and event. No text covers
    // all three, so a receiver that handles more than one has to list each name it wants.
    static constexpr const char* RESTART_CHALLENGE = "restart.challenge";
    static constexpr const char* CONTINUE_CHALLENGE = "continue.challenge";
    static constexpr const char* FREE_SPIN_RV = "free.spin.rv";
    static constexpr const char* REFRESH_WHEEL_RED_TIP = "refresh.wheel.red.tip";
    static constexpr const char* COMPLETE_CARD = "complete.card";
    static constexpr const char* UPDATE_CARD_PROGRESS = "update.card.progress";
    static constexpr const char* CANCEL_OTHER_SELECT = "cancel.other.select";
    static constexpr const char* RESTART_CHRIS = "restart.chris";
    static constexpr const char* CONTINUE_CHRIS = "continue.chris";
    static constexpr const char* UPDATE_EVENT_ENTRY_WHEN_END = "update.event.entry.when.end";
    static constexpr const char* UPDATE_AWARD_RED_TIP = "update.award.red.tip";
    static constexpr const char* BREAK_RECORD = "break.record";
    static constexpr const char* REFRESH_GAME_UI_WHEN_RESTART = "refresh.game.ui.when.restart";
    static constexpr const char* CHECK_HINT_GUIDE = "check.hint.guide";
    static constexpr const char* RESTART_EVENT = "restart.event";
    static constexpr const char* CONTINUE_EVENT = "continue.event";
    // The guide steps run from 0 to 18 without a gap, and the number is written without padding.
    // "guide.step.1" is therefore also the beginning of "guide.step.10" to "guide.step.18", and a
    // prefix test would mix them up.
    static constexpr const char* GUIDE_STEP_0 = "guide.step.0";
    static constexpr const char* GUIDE_STEP_1 = "guide.step.1";
    static constexpr const char* GUIDE_STEP_2 = "guide.step.2";
    static constexpr const char* GUIDE_STEP_3 = "guide.step.3";
    static constexpr const char* GUIDE_STEP_4 = "guide.step.4";
    static constexpr const char* GUIDE_STEP_5 = "guide.step.5";
    static constexpr const char* GUIDE_STEP_6 = "guide.step.6";
    static constexpr const char* GUIDE_STEP_7 = "guide.step.7";
    static constexpr const char* GUIDE_STEP_8 = "guide.step.8";
    static constexpr const char* GUIDE_STEP_9 = "guide.step.9";
    static constexpr const char* GUIDE_STEP_10 = "guide.step.10";
    static constexpr const char* GUIDE_STEP_11 = "guide.step.11";
    static constexpr const char* GUIDE_STEP_12 = "guide.step.12";
    static constexpr const char* GUIDE_STEP_13 = "guide.step.13";
    static constexpr const char* GUIDE_STEP_14 = "guide.step.14";
    static constexpr const char* GUIDE_STEP_15 = "guide.step.15";
    static constexpr const char* GUIDE_STEP_16 = "guide.step.16";
    static constexpr const char* GUIDE_STEP_17 = "guide.step.17";
    static constexpr const char* GUIDE_STEP_18 = "guide.step.18";
    // A name added here also has to go into the table below, with its size raised by one. One
    // entry too many for the size doesn't compile, but a size raised without an entry leaves a
    // null pointer at the end, and a name left out of the table goes unnoticed by the compiler.
    static constexpr const char* UPDATE_MAX_SCORE = "update.max.score";

    // Every name above, in declaration order.
    static constexpr std::array<const char*, 67> ALL = {
        LOADING_PROGRESS_UPDATE,
        LOADING_COMPLETED,
        PLAY_SOUND,
        STOP_SOUND,
        PLAY_HOME_BG_MUSIC,
        PLAY_GAME_BG_MUSIC,
        FADE_OUT_GAME_BG_MUSIC,
        FADE_IN_GAME_BG_MUSIC,
        PAUSE_BG_MUSIC,
        CLOSE_SHOP_VIEW,
        UPDATE_SCROLL_STATE,
        RELAYOUT_MATRIX,
        GUIDE_RELAYOUT_MATRIX,
        ADD_NEW_ROW,
        UPDATE_ITEM_INFO,
        INIT_NEW_GAME,
        UPDATE_SCORE_TEXT,
        PLAY_SCORE_ANIM,
        ENABLE_GAME_ZONE_SCROLL,
        INIT_ROWS,
        UPDATE_DAILY_BONUS_DOUBLE,
        UPDATE_DIAGONAL_STAGE_STATE,
        PAUSE_RV_ITEM_REWARD,
        JUST_RECEIVE_BY_CHAP_REWARD,
        PLAY_ADD_BTN_ANIM,
        SCROLL_GAMEZONE_BOTTOM,
        SET_GAME_BOTTOM_VISIBLE,
        CLOSE_GAME_GUIDE,
        STOP_GUIDE_ANIM,
        SET_GRIDS,
        RESET_SCORE_TEXT,
        RESTART_CHALLENGE,
        CONTINUE_CHALLENGE,
        FREE_SPIN_RV,
        REFRESH_WHEEL_RED_TIP,
        COMPLETE_CARD,
        UPDATE_CARD_PROGRESS,
        CANCEL_OTHER_SELECT,
        RESTART_CHRIS,
        CONTINUE_CHRIS,
        UPDATE_EVENT_ENTRY_WHEN_END,
        UPDATE_AWARD_RED_TIP,
        BREAK_RECORD,
        REFRESH_GAME_UI_WHEN_RESTART,
        CHECK_HINT_GUIDE,
        RESTART_EVENT,
        CONTINUE_EVENT,
        GUIDE_STEP_0,
        GUIDE_STEP_1,
        GUIDE_STEP_2,
        GUIDE_STEP_3,
        GUIDE_STEP_4,
        GUIDE_STEP_5,
        GUIDE_STEP_6,
        GUIDE_STEP_7,
        GUIDE_STEP_8,
        GUIDE_STEP_9,
        GUIDE_STEP_10,
        GUIDE_STEP_11,
        GUIDE_STEP_12,
        GUIDE_STEP_13,
        GUIDE_STEP_14,
        GUIDE_STEP_15,
        GUIDE_STEP_16,
        GUIDE_STEP_17,
        GUIDE_STEP_18,
        UPDATE_MAX_SCORE};
};

}  // namespace Quendra
