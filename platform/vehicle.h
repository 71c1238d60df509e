// The vehicle kit: ray-cast vehicles on the physics world (a controller and its wheels), the
// kit's input mode, a follow camera for the camera rig, and an enemy driver that rams a target.
//
//   GameObject& car = scene.create("car");                  // RigidBody + chassis collider
//   car.addComponent<wp::RigidBody>().mass = 1200;
//   auto& drive = car.addComponent<wp::VehicleController>();
//   drive.playerControlled = true;                          // reads engine().input()
//   wheelObject.addComponent<wp::VehicleWheel>().steered = true; // one child object per wheel
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ref.h"

#include <memory>
#include <span>
#include <vector>

namespace wp {

class GameObject;
class RigidBody;

namespace vehicle {
struct Access;
struct VehicleState;
struct Sight;
} // namespace vehicle

// How the player steers, a process-wide setting of the kit (the settings panel chooses it). The
// numbers are the kit's own codes. Buttons and the joystick give stepped input that the kit eases
// in; the steering wheel and tilt give an angle that it follows closely.
enum class InputMode { touchScreen = 0, gyroscope = 1, steeringWheel = 2, joystick = 3 };

// One step's driving input: throttle -1..1 (forward > 0, reverse < 0), steering -1..1 (right > 0),
// brake and handbrake 0..1. Throttle against the direction of travel brakes.
struct DriveInput {
    float throttle = 0;
    float steering = 0;
    float brake = 0;
    float handbrake = 0;
};

// A wheel of the vehicle above it: its object's position relative to the vehicle when it first
// drives is the wheel's centre with the suspension at rest. The kit turns and spins the object.
class VehicleWheel : public Component {
    WP_COMPONENT(VehicleWheel)
public:
    float radius = 0.35f;           // metres
    float suspensionLength = 0.25f; // metres of spring above the wheel's rest position
    bool steered = false;           // turns with the steering (front wheels)
    bool driven = true;             // the engine drives it
    bool handbraked = false;        // locked and loosened by the handbrake (rear wheels)

    // Touching the ground in the last step.
    [[nodiscard]] bool grounded() const { return grounded_; }

private:
    friend class VehicleController;
    bool hasRest_ = false;
    Vec3 rest_; // centre relative to the vehicle, vehicle axes
    bool grounded_ = false;
};

// Drives the RigidBody on its object as a ray-cast vehicle on the VehicleWheel objects below it.
// Each physics step it takes its input (from engine().input() for the player's vehicle, else from
// `input`), eases the steering, and applies engine force and brakes. Standing still without
// throttle it holds itself with the brakes, so a parked vehicle does not creep. While its body is
// kinematic it is carried rather than driven: the wheels stay as the last step left them.
class VehicleController : public Component {
    WP_COMPONENT(VehicleController)
public:
    static constexpr bool listed = true; // Engine::forEachLive

    VehicleController();
    VehicleController(const VehicleController& other);
    ~VehicleController() override;

    static InputMode inputMode; // touchScreen at start

    bool playerControlled = false; // driven from engine().input(); the camera follows it
    DriveInput input;              // this step's input when not player controlled (AI, autoplay)
    bool engineRunningAtStart = true;

    // Handling, percentages 0..100 (the garage shows them as bars).
    int acceleration = 60; // engine force: 3 to 10 m/s^2 of push
    int handling = 60;     // steering lock 25 to 40 degrees, and how fast it turns
    int grip = 60;         // tyre friction 0.9 to 2.5
    int brake = 60;        // brake force: 6 to 16 m/s^2 (as far as the tyres hold)
    float topSpeed = 140;  // km/h forward; a third of it in reverse

    // Starts the engine (bound by name); without it the throttle does nothing. Brakes still work.
    void StartEngine();
    void StopEngine();
    [[nodiscard]] bool engineRunning() const { return engineRunning_; }

    // km/h along the vehicle's forward axis; negative while reversing.
    [[nodiscard]] float speed() const;
    // km/h of `body` along `forward` (a unit vector): speed() for a heading already read.
    [[nodiscard]] static float speedAlong(const RigidBody& body, Vec3 forward);
    // Current steering angle of the steered wheels, degrees (right > 0).
    [[nodiscard]] float steerAngle() const;
    [[nodiscard]] int wheelsOnGround() const;
    [[nodiscard]] RigidBody* body() const;

    // The live player-controlled vehicle of the current engine (the one enabled last), or null.
    [[nodiscard]] static VehicleController* player();

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate();
    void update();

private:
    friend struct vehicle::Access;
    bool ensureVehicle(RigidBody* body);
    [[nodiscard]] float speedOf(const RigidBody& body) const;
    void teardown();
    [[nodiscard]] DriveInput currentInput() const;

    std::unique_ptr<vehicle::VehicleState> state_;
    bool engineRunning_ = true;
    bool engineDecided_ = false; // by engineRunningAtStart when first enabled, or by Start/StopEngine
    float steer_ = 0;            // radians, eased toward the input
};

// Scene setup of the kit's on-screen driving controls (on the object the level shows while the
// player drives). While one is live, a front end shows the controls of VehicleController::inputMode
// (pedals and steering arrows, a steering wheel, a joystick, or pedals with tilt steering) and
// drives the player's vehicle with what is held on them, beside the keyboard and gamepads.
class OnScreenControls : public Component {
    WP_COMPONENT(OnScreenControls)
public:
    void onEnable() override;
    void onDisable() override;

    // The live one of the current engine, or null (the player is not driving).
    [[nodiscard]] static OnScreenControls* live();
};

// Follow camera on the camera rig (the main camera sits below it): each frame, after everything
// has moved, it eases the rig toward a place behind and above the vehicle as it is shown between
// physics steps, and looks at it. It keeps the vehicle in view: where scenery or another vehicle
// cuts the sight lines from the rig to the vehicle's outline, the rig rises on its arc over the
// vehicle and looks down on it (at once past scenery, quickly past a vehicle), and sinks back once
// the view below is clear. Other vehicles (with their health bars) that still stand between fade
// out (MeshRenderer::fade) and come back once they are out of the way. Disable it to leave the
// camera where it is. While nothing draws the scenes (App::drawn) it leaves the rig alone, and
// snaps it into place on the first frame that is drawn.
class VehicleCamera : public Component {
    WP_COMPONENT(VehicleCamera)
public:
    Ref<VehicleController> target; // empty: follows VehicleController::player()
    float distance = 6;            // metres behind the vehicle
    float height = 2.5f;           // metres above it
    float lookHeight = 1;          // looks at this point above the vehicle's origin, metres
    float followSpeed = 6;         // 1/s: how quickly the rig catches up (about 1/followSpeed seconds)
    float turnSpeed = 4;           // 1/s: how quickly it swings round behind a turning vehicle
    float clearance = 0.3f;        // metres kept between the rig and the scenery in front of it
    float maxRise = 80;            // degrees above the horizon the rig may rise to, looking down
    float fadedAlpha = 0.2f;       // MeshRenderer::fade of a vehicle in the way

    [[nodiscard]] VehicleController* followed() const;
    // Puts the rig at its place behind the vehicle at once.
    void Snap();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate();

private:
    struct Other { // another vehicle, its box in its own axes and its fade
        Ref<GameObject> vehicle;
        Vec3 low, high;
        float fade = 1;
        bool seen = false;
    };
    void place(const VehicleController& vehicle, float positionBlend, float headingBlend, float dt);
    void fadeVehiclesInTheWay(const VehicleController& followed, const vehicle::Sight& sight, float dt);
    void clearFades();

    Ref<GameObject> last_;          // the vehicle followed last frame (a new one is snapped to)
    float heading_ = 0;             // radians about +y, 0 looking along +z
    Vec3 follow_;                   // where the rig eases to with nothing in the way
    Vec3 outlineLow_, outlineHigh_; // the followed vehicle's box, its own axes
    float elevation_ = 0;           // radians above the horizon, seen from the vehicle, last frame
    std::vector<Other> others_;     // vehicles near the view, faded or not
};

// Drives the VehicleController on its object at a target to ram it in the side: it comes round
// the target's nose and tail to a door rather than meeting its bumpers, aims where the target will
// be, keeps the throttle open into the hit, backs off when it is stuck (against a wall, or pushed
// into the target) and comes again, and rights itself when it has been flipped.
class EnemyDriver : public Component {
    WP_COMPONENT(EnemyDriver)
public:
    Ref<GameObject> target;   // empty: the player's vehicle
    float aggression = 0.6f;  // 0..1: throttle 0.55 to 1, and aiming up to 1.5 s ahead of the target
    float stuckTime = 1.5f;   // seconds of trying without moving before it reverses
    float reverseTime = 1.2f; // seconds it reverses to get free
    float flippedTime = 2;    // seconds on its side or roof before it rights itself

    [[nodiscard]] bool reversing() const { return reverseLeft_ > 0; }

    void fixedUpdate();

private:
    // A step's look at itself and its target, each pose read once.
    struct Sight {
        GameObject::Frame me, goal;
        Vec3 goalVelocity;
    };
    [[nodiscard]] Vec3 aimPoint(const GameObject& goal, const Sight& sight);
    [[nodiscard]] bool touching(const Sight& sight) const;
    // Rights it when it has lain flipped long enough; true when it moved it.
    bool recoverWhenFlipped(float dt, Quat turn);

    float stuckFor_ = 0;
    float reverseLeft_ = 0;
    float reverseSteer_ = 0;
    float flippedFor_ = 0;
    float side_ = 1;              // the target's side it goes for: +1 right, -1 left
    Ref<GameObject> measured_;    // the target whose box is below
    Vec3 targetLow_, targetHigh_; // its box, its own axes
    float reach_ = -1;            // metres from its own origin to its nose, once measured
    bool standing_ = false;       // the target stands still: it is taken in the side
};

} // namespace wp
