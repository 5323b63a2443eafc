// family_heritage: a chain of single inheritance over three generations.
//
// Babu (grandfather) holds the family name; Baba (father) derives from Babu and adds land;
// Mtoto (child) derives from Baba and only shows what it inherited. Notice that onyeshaUrithi
// ("show inheritance") reads jinaLaUkoo, declared two levels up, as freely as hekari, one level
// up: a protected member stays reachable all the way down a chain of public inheritance. Only
// through Mtoto objects, though: inside Mtoto, the jinaLaUkoo of a plain Babu object is out of
// reach.
//
// The output is Swahili. In English: "family name: Zorimba" and "property I inherited: 2
// hectares (hekari) of plot land".
//
// Try (./run --try family_heritage ID makes the change in a copy and runs it):
//   private-name: make Babu's member private instead of protected. It no longer compiles: a
//     private member is reachable only within its own class (and by its friends), never from
//     a derived class, be it a child or, as Mtoto is, a grandchild.
//   add-const: mark onyeshaUrithi const. It compiles and prints the same: the function only reads,
//     so the promise holds.
//
// Make (./run --make family_heritage ID makes it in a copy of your own, then checks it):
//   grandchild: add a fourth generation, Mjukuu (grandchild), derived from Mtoto, with cattle
//     of its own: a protected int ngombe, 5, so that a fifth generation could reach it too. Its
//     onyeshaMali ("show wealth") writes what onyeshaUrithi writes, then the cattle. Then let
//     main print a Mjukuu's wealth (a Mjukuu in place of the Mtoto, and its onyeshaMali):
//       Jina la Ukoo: Zorimba
//       Mali niliyorithi: Hekari 2 za kiwanja.
//       Ng'ombe: 5

#include <iostream>
#include <string>

class Babu {
protected:
    std::string jinaLaUkoo = "Zorimba";  // the family name
};

class Baba : public Babu {
protected:
    double hekari = 2.0;  // the land, in hectares
};

class Mtoto : public Baba {
public:
    // It only reads what it inherited, so it could be const (try add-const); it is left plain
    // so that inheritance stays the one idea on the page.
    void onyeshaUrithi() {
        std::cout << "Jina la Ukoo: " << jinaLaUkoo << std::endl;
        // Written in the default format, so 2.0 shows as "2".
        std::cout << "Mali niliyorithi: Hekari " << hekari << " za kiwanja." << std::endl;
    }
};

int main() {
    Mtoto mtoto;
    mtoto.onyeshaUrithi();
    return 0;
}
