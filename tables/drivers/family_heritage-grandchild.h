// family_heritage's task grandchild, with a family the sample does not show: a fifth generation,
// Kitukuu (great-grandchild), derived from Mjukuu, gives the name, the land and the cattle other
// values, so onyeshaMali writes them only if it reads the members it inherited and its own; then
// generations drawn at random, of any number and order.
#include <string>
#include <type_traits>
#include <utility>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_base_of<Mtoto, Mjukuu>::value || !std::is_base_of<Baba, Mjukuu>::value,
              "the task asks for Mjukuu derived from Mtoto, a fourth generation below Babu, Baba "
              "and Mtoto: yours derives from Baba, beside Mtoto rather than below it");
static_assert(std::is_base_of<Mtoto, Mjukuu>::value,
              "the task asks for Mjukuu derived from Mtoto, a fourth generation below Babu, Baba "
              "and Mtoto: yours is not");
// Public, as each step above it: only then is a Mjukuu a Babu to the code outside the chain.
static_assert(!std::is_base_of<Mtoto, Mjukuu>::value ||
                  (std::is_convertible<Mjukuu*, Mtoto*>::value &&
                   std::is_convertible<Mjukuu*, Babu*>::value),
              "the task asks for Mjukuu derived from Mtoto publicly (class Mjukuu : public Mtoto), "
              "as Mtoto derives from Baba: yours is not (in a `class`, a base is private unless "
              "marked public)");
// The words ask for a Mjukuu that a fifth generation can derive from: Kitukuu below does.
static_assert(!std::is_final<Mjukuu>::value,
              "the task asks for a Mjukuu that a fifth generation could derive from, to reach its "
              "cattle: yours is final");
static_assert(std::is_default_constructible<Mjukuu>::value,
              "the task asks for a Mjukuu made as a Mtoto is, with nothing given: yours cannot be");

// ngombe is reachable from a fifth generation but not from outside, and onyeshaMali from
// outside: a name that the expression below cannot reach is no error, only a false.
template <typename T, typename = void>
struct CattleInSight : std::false_type {};
template <typename T>
struct CattleInSight<T, std::void_t<decltype(std::declval<T&>().ngombe)>> : std::true_type {};
static_assert(!CattleInSight<Mjukuu>::value,
              "the task asks for ngombe protected, as Babu's jinaLaUkoo and Baba's hekari are: "
              "yours is public");
template <typename T, typename = void>
struct Shows : std::false_type {};
template <typename T>
struct Shows<T, std::void_t<decltype(std::declval<T&>().onyeshaMali())>> : std::true_type {};
static_assert(Shows<Mjukuu>::value,
              "the task asks for a public onyeshaMali() of Mjukuu, which main calls: yours is "
              "missing, not public, or takes arguments");

// A protected member stays reachable all the way down: Kitukuu sets what Babu, Baba and Mjukuu
// hold.
struct Kitukuu : Mjukuu {
    // The type of a pointer to a member names the class that declares it.
    static_assert(std::is_same<decltype(&Kitukuu::ngombe), int Mjukuu::*>::value,
                  "the task asks for an int ngombe declared in Mjukuu, its cattle of its own, "
                  "that a fifth generation could reach and change: yours is of another type");

    Kitukuu(const std::string& name, double land, int cattle) {
        jinaLaUkoo = name;
        hekari = land;
        ngombe = cattle;
    }
    Kitukuu() : Kitukuu("Kimaro", 3.5, 12) {}
};

const Driver drivers[] = {
    {"another-family",
     [] {
         Kitukuu kitukuu;
         kitukuu.onyeshaMali();
     }},
    {"drawn-generations",
     [] {  // a generation a case: Mtoto or Mjukuu as made, or Kitukuu, its name, land and cattle
         while (more()) {
             const std::string generation = text();
             if (generation == "Mtoto") {
                 Mtoto mtoto;
                 mtoto.onyeshaUrithi();
             } else if (generation == "Mjukuu") {
                 Mjukuu mjukuu;
                 mjukuu.onyeshaMali();
             } else {
                 const std::string name = text();
                 const double land = number();
                 const int cattle = integer();
                 Kitukuu kitukuu(name, land, cattle);
                 Mjukuu& mjukuu = kitukuu;  // shown as a Mjukuu, through a reference
                 mjukuu.onyeshaMali();
             }
         }
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
