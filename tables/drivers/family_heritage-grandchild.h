// family_heritage's task grandchild, with a family the sample does not show: a fifth generation,
// Kitukuu (great-grandchild), derived from Mjukuu, gives the name, the land and the cattle other
// values, so onyeshaMali writes them only if it reads the members it inherited and its own.
#include <type_traits>

#include "driver.h"

namespace lessons_check {

static_assert(std::is_base_of<Mtoto, Mjukuu>::value,
              "the task asks for Mjukuu derived from Mtoto, a fourth generation below Babu, Baba "
              "and Mtoto");
// Public, as each step above it: only then is a Mjukuu a Babu to the code outside the chain.
static_assert(!std::is_base_of<Mtoto, Mjukuu>::value ||
                  (std::is_convertible<Mjukuu*, Mtoto*>::value &&
                   std::is_convertible<Mjukuu*, Babu*>::value),
              "the task asks for Mjukuu derived from Mtoto publicly (class Mjukuu : public Mtoto), "
              "as Mtoto derives from Baba");

// ngombe is reachable from a fifth generation but not from outside: a name that the expression
// below cannot reach is no error, only a false.
template <typename T, typename = void>
struct CattleInSight : std::false_type {};
template <typename T>
struct CattleInSight<T, std::void_t<decltype(std::declval<T&>().ngombe)>> : std::true_type {};
static_assert(!CattleInSight<Mjukuu>::value,
              "the task asks for ngombe protected, as Babu's jinaLaUkoo and Baba's hekari are");

// A protected member stays reachable all the way down: Kitukuu sets what Babu, Baba and Mjukuu
// hold.
struct Kitukuu : Mjukuu {
    // The type of a pointer to a member names the class that declares it.
    static_assert(std::is_same<decltype(&Kitukuu::ngombe), int Mjukuu::*>::value,
                  "the task asks for an int ngombe declared in Mjukuu, its cattle of its own");

    Kitukuu() {
        jinaLaUkoo = "Kimaro";
        hekari = 3.5;
        ngombe = 12;
    }
};

const Driver drivers[] = {
    {"another-family",
     [] {
         Kitukuu kitukuu;
         kitukuu.onyeshaMali();
     }},
};

[[maybe_unused]] const bool started = runDriver(drivers);

}  // namespace lessons_check
