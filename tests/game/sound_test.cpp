#include <vector>

#include "boot_fixture.h"
#include "engine/audio_source.h"
#include "engine/synth.h"
#include "platform/audio_manage.h"
#include "scenes/sound/game_sounds.h"

namespace mf::testing_boot {
namespace {

// A scene holding only the sound player, as the start scene builds it.
class SoundTest : public GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        eng::engine().scenes().registerScene("soundTest", [](eng::Scene&) {});
        eng::engine().scenes().loadScene("soundTest");
        makePlayer();
        commonData::setRecord(gameData());
        played();
    }
    void makePlayer() {
        eng::Object* obj = eng::Object::create("audioManage");
        player_ = obj->add<audioManage>();
        source_ = obj->add<eng::AudioSource>();
        player_->audioSource.reset(source_);
        for (const std::string& name : gameClipNames()) {
            if (player_->audioClips.size() == audioManage::kClipCount) break;
            player_->audioClips.push_back(makeGameClip(name));
        }
        run(1);
    }

    audioManage* player_ = nullptr;
    eng::AudioSource* source_ = nullptr;
};

// Only the five exact names play, each its own clip at its own volume.
TEST_F(SoundTest, NamesAreExactAndCaseSensitive) {
    struct Case {
        const char* type;
        const char* clip;  // null: nothing plays
        float volume;
    };
    const Case cases[] = {{"button", kButtonClip, 1.0f},
                          {"win", kWinClip, 0.3f},
                          {"fail", kFailClip, 1.0f},
                          {"comBall", kComBallClip, 1.0f},
                          {"down", kDownClip, 1.0f},
                          {"Button", nullptr, 0},
                          {"WIN", nullptr, 0},
                          {"comball", nullptr, 0},
                          {"button ", nullptr, 0},
                          {"merge", nullptr, 0},
                          {"", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.type + "\"");
        source_->stop();
        source_->clip = nullptr;
        commonFun::soundManage(c.type);
        auto heard = played();
        if (!c.clip) {
            EXPECT_TRUE(heard.empty());
            EXPECT_EQ(source_->clip, nullptr);
            continue;
        }
        EXPECT_EQ(heard, std::vector<std::string>{c.clip});
        ASSERT_NE(source_->clip, nullptr);
        EXPECT_EQ(source_->clip->name, c.clip);
        EXPECT_FLOAT_EQ(source_->volume, c.volume);
        EXPECT_TRUE(source_->isPlaying());
    }
    // The names callers use.
    EXPECT_EQ(commonFun::m_audioTypes.button, "button");
    EXPECT_EQ(commonFun::m_audioTypes.comBall, "comBall");
}

TEST_F(SoundTest, SoundOffFindsThePlayerButPlaysNothing) {
    commonData::changeUnsaved().sound = false;
    ASSERT_FALSE(gameContext::current().audioPlayer);
    for (const char* type : {"button", "win", "fail", "comBall", "down"})
        commonFun::soundManage(type);
    EXPECT_EQ(gameContext::current().audioPlayer.get(), player_);
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(source_->isPlaying());

    commonData::changeUnsaved().sound = true;  // read on every request
    commonFun::soundManage("button");
    EXPECT_EQ(played(), std::vector<std::string>{kButtonClip});
}

// One source: a new effect cuts off the one still playing.
TEST_F(SoundTest, ButtonCutsOffTheWinFanfare) {
    commonFun::soundManage("win");
    EXPECT_FLOAT_EQ(source_->volume, 0.3f);
    run(2);
    ASSERT_TRUE(source_->isPlaying());
    commonFun::soundManage("button");
    EXPECT_EQ(source_->clip->name, kButtonClip);
    EXPECT_FLOAT_EQ(source_->volume, 1.0f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(played(), (std::vector<std::string>{kWinClip, kButtonClip}));
}

TEST_F(SoundTest, ThePlayerIsFoundAgainAfterItsObjectIsGone) {
    commonFun::soundManage("button");
    ASSERT_EQ(gameContext::current().audioPlayer.get(), player_);
    eng::destroy(player_->object());
    run(1);
    commonFun::soundManage("button");  // no player anywhere: silence
    EXPECT_FALSE(gameContext::current().audioPlayer);
    played();
    makePlayer();
    commonFun::soundManage("button");
    EXPECT_EQ(gameContext::current().audioPlayer.get(), player_);
    EXPECT_EQ(played(), std::vector<std::string>{kButtonClip});
}

TEST_F(SoundTest, TheStartSceneCarriesThePlayerWithTheFiveClips) {
    bootToStartScene();
    eng::Object* obj = eng::engine().findObject("audioManage");
    ASSERT_NE(obj, nullptr);
    audioManage* player = obj->get<audioManage>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->audioClips.size(), 5u);
    const char* names[] = {kButtonClip, kWinClip, kFailClip, kComBallClip, kDownClip};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(player->audioClips[size_t(i)], nullptr);
        EXPECT_EQ(player->audioClips[size_t(i)]->name, names[i]);
    }
}

// The music is made when first heard. Its declared length must be what its recipe makes:
// a wrong one would cut the loop short or pad it with a gap of silence.
TEST(GameSounds, TheDeferredMusicIsAsLongAsItsRecipeMakes) {
    eng::ClipPtr music = makeGameClip(kMusicClip);
    ASSERT_TRUE(music && music->render);
    EXPECT_GT(music->lengthSeconds(), 10);
    EXPECT_EQ(music->render().size(), music->deferredFrames);
}

// The sounds a player must pick out of the music on every merge and press keep clear of
// its register (up to about 1 kHz, its melody on 660 and 988 Hz): little of their energy
// lies below 1 kHz, and the music's does.
TEST(GameSounds, MergesAndPressesSitAboveTheMusicsRegister) {
    auto shareBelow = [](const std::vector<float>& s, double hz) {
        std::vector<float> low = s;
        for (int i = 0; i < 2; ++i) eng::synth::filter(low, eng::synth::Biquad::lowPass(hz));
        double all = 0, below = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            all += double(s[i]) * s[i];
            below += double(low[i]) * low[i];
        }
        return all > 0 ? below / all : 1.0;
    };
    for (const char* name : {kMergeClip, kComBallClip, kButtonClip}) {
        eng::ClipPtr clip = makeGameClip(name);
        ASSERT_TRUE(clip);
        EXPECT_LT(shareBelow(clip->samples, 1000), 0.1) << name;
    }
    eng::ClipPtr music = makeGameClip(kMusicClip);
    ASSERT_TRUE(music && music->render);
    EXPECT_GT(shareBelow(music->render(), 1000), 0.6);
}

}  // namespace
}  // namespace mf::testing_boot
