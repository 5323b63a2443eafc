// family_heritage: a chain of single inheritance over three generations.
//
// Babu (grandfather) holds the family name; Baba (father) derives from Babu and adds land;
// Mtoto (child) derives from Baba and only shows what it inherited. Notice that onyeshaUrithi
// ("show inheritance") reads jinaLaUkoo, declared two levels up, as freely as hekari, one level
// up: a protected member stays reachable all the way down a chain of public inheritance. Only
// through objects of Mtoto (or of a class derived from it), though: inside Mtoto, the jinaLaUkoo
// of a plain Babu object, or a Baba, is out of reach.
//
// The output is Swahili. In English: "family name: Zorimba" and "property I inherited: 2
// hectares (hekari) of plot land".
//
// Try: ./run --try family_heritage lists changes to make, and what each does.
// Make: ./run --make family_heritage sets a task of your own, and checks it.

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
