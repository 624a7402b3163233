/*
 * Keeps the asset paths that code loads by in one place, as compile-time strings with no state.
 * Each path is complete, from the "Assets" root down to the file extension, so it can be handed on
 * as it is and nothing has to be joined to it. The table at the end lists the same paths for code
 * that goes through all of them. As a template's path doubles as its pool key, changing one here
 * changes the pool that its users share.
 */
#pragma once
#include <array>

namespace Quendra {

// Asset paths of the bundles; a template's path is also the key of its object pool.
struct ParlowConst {
    struct Res {
        static constexpr const char* UIASSETPATHCONFIG = "Assets/Game/GameRes/Configs/UIAssetPathConfig.asset";
        static constexpr const char* PREFAB_COMMON_FLOAT_TIPS = "Assets/Game/GameRes/Prefabs/UI/prefab_common_float_tips.prefab";
        static constexpr const char* SND_BACKGROUND = "Assets/Game/GameRes/Audios/snd_background.mp3";
        // The one constant whose name isn't its file's name: the file is BundleManagerSettings.
        // The others repeat the file name in capitals, without the extension.
        static constexpr const char* SETTINGS = "Assets/Game/GameRes/Configs/BundleManagerSettings.asset";
        static constexpr const char* PREFAB_NUM_GRID = "Assets/Game/GameRes/Prefabs/UI/prefab_num_grid.prefab";
        static constexpr const char* PREFAB_GRID_ROW = "Assets/Game/GameRes/Prefabs/UI/prefab_grid_row.prefab";
        // This prefab, PREFAB_CLEAR_ROW_VFX and PREFAB_STAGE_CHANGE_PARTICLE lie in Prefabs/Game;
        // the other prefabs listed here lie in Prefabs/UI. The folder can't be told from the
        // PREFAB_ prefix.
        static constexpr const char* PREFAB_CLEAR_VFX = "Assets/Game/GameRes/Prefabs/Game/prefab_clear_vfx.prefab";
        // The sound that the click streams of QuendraAPIExtension send along with
        // NotiName::PLAY_SOUND, for buttons, images and texts alike.
        static constexpr const char* SND_UI_CLICK = "Assets/Game/GameRes/Audios/snd_ui_click.mp3";
        // The sounds are a mix of .wav and .mp3 files, so the extension has to be taken from the
        // constant and not assumed from the SND_ prefix.
        static constexpr const char* SND_GAME_ADD = "Assets/Game/GameRes/Audios/snd_game_add.wav";
        static constexpr const char* PREFAB_GUIDE_GRID_ROW = "Assets/Game/GameRes/Prefabs/UI/prefab_guide_grid_row.prefab";
        static constexpr const char* PREFAB_DIAGONAL_STAGE = "Assets/Game/GameRes/Prefabs/UI/prefab_diagonal_stage.prefab";
        static constexpr const char* PREFAB_CLEAR_ROW_VFX = "Assets/Game/GameRes/Prefabs/Game/prefab_clear_row_vfx.prefab";
        // A different prefab from PREFAB_CLEAR_ROW_VFX above: it has another folder as well as
        // another name, and so a pool of its own.
        static constexpr const char* PREFAB_CLEAR_ROW = "Assets/Game/GameRes/Prefabs/UI/prefab_clear_row.prefab";
        static constexpr const char* PREFAB_CLEAR_NUMBER = "Assets/Game/GameRes/Prefabs/UI/prefab_clear_number.prefab";
        static constexpr const char* PREFAB_WIN_GOLD_SPARK = "Assets/Game/GameRes/Prefabs/UI/prefab_win_gold_spark.prefab";
        static constexpr const char* PREFAB_DROP_ITEM = "Assets/Game/GameRes/Prefabs/UI/prefab_drop_item.prefab";
        static constexpr const char* PREFAB_SCORE_ITEM = "Assets/Game/GameRes/Prefabs/UI/prefab_score_item.prefab";
        static constexpr const char* PREFAB_SURVIVAL_GAMEOVER = "Assets/Game/GameRes/Prefabs/UI/prefab_survival_gameover.prefab";
        static constexpr const char* PREFAB_COMMON_DIALOG = "Assets/Game/GameRes/Prefabs/UI/prefab_common_dialog.prefab";
        // Two separate atlases differ only in the _w ending, here and in the next constant. A
        // sprite is loaded by its name together with its atlas, so the right one of the two has to
        // be given.
        static constexpr const char* ATLAS_HOMEPAGE_W = "Assets/Game/GameRes/Atlas/atlas_homepage_w.spriteatlas";
        static constexpr const char* ATLAS_HOMEPAGE = "Assets/Game/GameRes/Atlas/atlas_homepage.spriteatlas";
        static constexpr const char* SND_GAME_NUM_CLICK_W = "Assets/Game/GameRes/Audios/snd_game_num_click_w.wav";
        static constexpr const char* SND_GAME_ADD_SHAKE = "Assets/Game/GameRes/Audios/snd_game_add_shake.wav";
        static constexpr const char* SND_GAME_ROW_CLEAR_W = "Assets/Game/GameRes/Audios/snd_game_row_clear_w.wav";
        // An .mp3, although the row-clear sound just above, with the same _W ending, is a .wav.
        static constexpr const char* SND_GAME_NUM_CLEAR_W = "Assets/Game/GameRes/Audios/snd_game_num_clear_w.mp3";
        static constexpr const char* PREFAB_STAGE_CHANGE_PARTICLE = "Assets/Game/GameRes/Prefabs/Game/prefab_stage_change_particle.prefab";
        static constexpr const char* SND_GAME_WIN = "Assets/Game/GameRes/Audios/snd_game_win.mp3";
        static constexpr const char* SND_STAGE_WIN = "Assets/Game/GameRes/Audios/snd_stage_win.mp3";
        static constexpr const char* SND_GAME_LOSE = "Assets/Game/GameRes/Audios/snd_game_lose.mp3";
        static constexpr const char* ATLAS_TROPHY = "Assets/Game/GameRes/Atlas/atlas_trophy.spriteatlas";
        // The only path here under Texts, and the only one ending in .bytes.
        static constexpr const char* TABLE = "Assets/Game/GameRes/Texts/TableBytes/Table.bytes";
        static constexpr const char* SND_WHEEL_ROLL = "Assets/Game/GameRes/Audios/snd_wheel_roll.mp3";
        static constexpr const char* SND_WHEEL_GET_REWARD = "Assets/Game/GameRes/Audios/snd_wheel_get_reward.mp3";
        static constexpr const char* PREFAB_CARD_MASK = "Assets/Game/GameRes/Prefabs/UI/prefab_card_mask.prefab";
        static constexpr const char* PREFAB_EVENT_CHRIST_GAME_WIN = "Assets/Game/GameRes/Prefabs/UI/prefab_event_christ_game_win.prefab";
        static constexpr const char* PREFAB_AWARDS_VIEW = "Assets/Game/GameRes/Prefabs/UI/prefab_awards_view.prefab";
        static constexpr const char* PREFAB_ITEM_DAILY_CUP = "Assets/Game/GameRes/Prefabs/UI/prefab_item_daily_cup.prefab";
        static constexpr const char* PREFAB_ITEM_EVENT_CARD = "Assets/Game/GameRes/Prefabs/UI/prefab_item_event_card.prefab";
        static constexpr const char* ATLAS_COMMON_ALL = "Assets/Game/GameRes/Atlas/atlas_common_all.spriteatlas";
        static constexpr const char* SND_BREAK_RECORD = "Assets/Game/GameRes/Audios/snd_break_record.wav";
        static constexpr const char* ATLAS_GAME = "Assets/Game/GameRes/Atlas/atlas_game.spriteatlas";
        static constexpr const char* SND_GOAL_DISPLAY = "Assets/Game/GameRes/Audios/snd_goal_display.wav";
        // A path added after this one also belongs in the table below, whose size is fixed at 43.
        // Too many entries for the size stop the build; too few leave null pointers at its end,
        // which a loop over the table would then meet.
        static constexpr const char* PREFAB_CHALLENGE_TARGET_BANNER = "Assets/Game/GameRes/Prefabs/UI/prefab_challenge_target_banner.prefab";

        // Every path above, in declaration order.
        static constexpr std::array<const char*, 43> ALL = {
            UIASSETPATHCONFIG,
            PREFAB_COMMON_FLOAT_TIPS,
            SND_BACKGROUND,
            SETTINGS,
            PREFAB_NUM_GRID,
            PREFAB_GRID_ROW,
            PREFAB_CLEAR_VFX,
            SND_UI_CLICK,
            SND_GAME_ADD,
            PREFAB_GUIDE_GRID_ROW,
            PREFAB_DIAGONAL_STAGE,
            PREFAB_CLEAR_ROW_VFX,
            PREFAB_CLEAR_ROW,
            PREFAB_CLEAR_NUMBER,
            PREFAB_WIN_GOLD_SPARK,
            PREFAB_DROP_ITEM,
            PREFAB_SCORE_ITEM,
            PREFAB_SURVIVAL_GAMEOVER,
            PREFAB_COMMON_DIALOG,
            ATLAS_HOMEPAGE_W,
            ATLAS_HOMEPAGE,
            SND_GAME_NUM_CLICK_W,
            SND_GAME_ADD_SHAKE,
            SND_GAME_ROW_CLEAR_W,
            SND_GAME_NUM_CLEAR_W,
            PREFAB_STAGE_CHANGE_PARTICLE,
            SND_GAME_WIN,
            SND_STAGE_WIN,
            SND_GAME_LOSE,
            ATLAS_TROPHY,
            TABLE,
            SND_WHEEL_ROLL,
            SND_WHEEL_GET_REWARD,
            PREFAB_CARD_MASK,
            PREFAB_EVENT_CHRIST_GAME_WIN,
            PREFAB_AWARDS_VIEW,
            PREFAB_ITEM_DAILY_CUP,
            PREFAB_ITEM_EVENT_CARD,
            ATLAS_COMMON_ALL,
            SND_BREAK_RECORD,
            ATLAS_GAME,
            SND_GOAL_DISPLAY,
            PREFAB_CHALLENGE_TARGET_BANNER};
    };
};

}  // namespace Quendra
