/*
 * Gives each achievement identifier a compile-time constant, so that a mistyped name stops the
 * build, where a mistyped string would show only at run time. The members are static and hold no
 * changing state, so the class is used without an object. The identifiers share one prefix and end
 * in a two-digit number that rises by one from each constant to the next.
 */
#pragma once

namespace dv {

/// The games service's identifier of every achievement, named as the achievements table names
/// them. content/achievements.json sets the service up with the same identifiers, in the same
/// order (a test holds the two together).
class GPGSIds {
public:
    // Numbering starts at 00, so the number is also the zero-based position in this list;
    // inserting or moving a constant would break that match.
    static constexpr const char* achievement_i_see_you = "dv-ach-00";
    static constexpr const char* achievement_i_can_be_anything = "dv-ach-01";
    static constexpr const char* achievement_squirrel_reunion = "dv-ach-02";
    static constexpr const char* achievement_innit_a_beautiful_weather = "dv-ach-03";
    static constexpr const char* achievement_halloween_star = "dv-ach-04";
    static constexpr const char* achievement_not_a_tourist_spot = "dv-ach-05";
    static constexpr const char* achievement_lovers_boat = "dv-ach-06";
    static constexpr const char* achievement_model_of_the_year = "dv-ach-07";
    static constexpr const char* achievement_angry_birds = "dv-ach-08";
    static constexpr const char* achievement_sing_for_me = "dv-ach-09";
    static constexpr const char* achievement_all_aboard = "dv-ach-10";
    static constexpr const char* achievement_stamp_collector = "dv-ach-11";
    static constexpr const char* achievement_are_we_there_yet = "dv-ach-12";
    static constexpr const char* achievement_ah_choo = "dv-ach-13";
    static constexpr const char* achievement_look_a_star = "dv-ach-14";
    static constexpr const char* achievement_cannonball = "dv-ach-15";
    static constexpr const char* achievement_butch = "dv-ach-16";
    static constexpr const char* achievement_fast_and_furious = "dv-ach-17";
    static constexpr const char* achievement_lets_start_a_strike = "dv-ach-18";
    static constexpr const char* achievement_a_patient_tumnil = "dv-ach-19";
    static constexpr const char* achievement_slobbersnot = "dv-ach-20";
    static constexpr const char* achievement_people_these_days = "dv-ach-21";
    static constexpr const char* achievement_help = "dv-ach-22";
    static constexpr const char* achievement_krik_krik_clan = "dv-ach-23";
    // The 25th constant, hence number 24. One added after it would end in 25 and need its entry at
    // the same place in content/achievements.json.
    static constexpr const char* achievement_children_art = "dv-ach-24";
};

}  // namespace dv
