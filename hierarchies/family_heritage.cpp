// family_heritage: a chain of single inheritance over three generations.
//
// Babu (grandfather) holds the family name; Baba (father) derives from Babu and adds land;
// Mtoto (child) derives from Baba and only shows what it inherited. Notice that onyeshaUrithi
// ("show inheritance") reads jinaLaUkoo, declared two levels up, as freely as hekari, one level
// up: a protected member stays reachable all the way down a chain of public inheritance.
//
// The output is Swahili. In English: "family name: Zorimba" and "property I inherited: 2
// hectares (hekari) of plot land".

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
    // Not const, though it changes nothing: it keeps the plain signature of the exercise.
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
